// Bytes to text: a UTF-16 mark picks UTF-16, a UTF-8 mark is dropped, anything else is UTF-8.
#pragma once
#include <string>
#include <string_view>

#include "config/TableSource.h"

class TextDecoder : public TableSource {
 public:
  TextDecoder() : TableSource("") {}

  std::string _data;
  const std::string& data() const { return _data; }

  // False (text unchanged) when the bytes cannot be decoded.
  bool loadData(std::string_view data) override;

  // The decoding alone; throws std::runtime_error on text that cannot be decoded.
  static std::string Decode(std::string_view bytes);
};
