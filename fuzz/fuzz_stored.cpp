// The texts the store keeps: the comma lists, the skin text and the two date forms.
#include <cstdlib>

#include "FuzzSupport.h"
#include "common/TimeFormats.h"
#include "platform/WallClock.h"
#include "tower/TowerController.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string text = fuzz::Text(data, size);
  std::array<int, Profile::kIdCount> values{};
  if (Profile::SplitList(text, values)) {
    // What was read writes back to a text that reads the same.
    std::array<int, Profile::kIdCount> again{};
    if (!Profile::SplitList(Profile::JoinList(values), again) || again != values) std::abort();
  }
  const std::string skins = Profile::MendSkins(text);
  if (skins.size() != size_t(Profile::kIdCount) || Profile::MendSkins(skins) != skins) std::abort();
  if (auto d = TimeFormats::ParseStoredDate(text)) TimeFormats::StoredDate(*d);
  engine::DateTime d;
  if (engine::WallClock::ParseIso(text, d)) {
    engine::WallClock::ToLocal(engine::WallClock::FromLocal(d));
    TimeFormats::ProfileStamp(d);
  }
  return 0;
}
