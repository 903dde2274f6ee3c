// Localises the text of its label each time the label is enabled.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

// Colours along [0, 1], blended linearly between keys.
struct ColorGradient {
  struct Key {
    float time;
    engine::Color color;
  };
  std::vector<Key> keys;  // by time; none reads white
  engine::Color Evaluate(float t) const;
};

class LocalizedText : public engine::ComponentT<LocalizedText> {
 public:
  std::string key;
  std::string placeholder;  // when not empty, replaces every "XXX"
  bool capitalized = false;
  bool randomColor = false;
  ColorGradient colorRange;

  void OnEnable() override { UpdateText(); }
  void UpdateText();

  // Upper case for the scripts of the game's languages; rich-text tags are left as written.
  static std::string ToUpper(std::string_view text);
};
