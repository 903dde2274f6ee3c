// One cell of the skins page: which skin it shows, whether it is out and owned, how it is
// unlocked and how far the player is, and the parts it fills.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace engine {
class Image;
}

class SkinCell : public engine::DataComponentT<SkinCell> {
 public:
  int id = -1;          // the skin id of its row; -1 for a placeholder
  bool open = false;    // the row is out
  bool active = false;  // the skin is owned
  // icon holder, name, short condition, long condition (kept hidden for the presentation),
  // worn marker, selection marker, background, progress bar.
  engine::ObjectRef icon, nameText, desc, fullCondition, wornMarker, selected, backgroundImage, progressBar;
  engine::ObjectRef progressCaption, progressCount;  // the bar's own words: the condition and now/need
  engine::Weak<engine::Image> progressFill;          // the bar's fill
  std::vector<engine::ObjectRef> lockMarks;          // lock decorations
  std::vector<engine::GameObject*> iconTemplates;    // icon templates, one per data row
  int type = 0;  // the condition shown: 0 level, 1 depth, 2 login days, 3 cash, 4 material
  int now = 1;
  int need = 100;

  // Points the parts at this cell's own children (a copy of a template would otherwise still
  // point at the template's): "icon", "iname", "desc", "descbak", "choose", "selected",
  // "bgimg", "pbar" with "pbar/caption", "pbar/count" and "pbar/track/fill", and the lock
  // decorations "icon/lock" and "icon/padlock".
  void bind();
};
