/*
 * Looks up a cell's parts by child path and keeps them in its fields, for the page that builds the
 * cell to fill.
 */
#include "ui/SkinCell.h"

#include "platform/Widgets.h"

void SkinCell::bind() {
  engine::GameObject* self = gameObject();
  icon = self->FindChild("icon");
  nameText = self->FindChild("iname");
  desc = self->FindChild("desc");
  fullCondition = self->FindChild("descbak");
  wornMarker = self->FindChild("choose");
  selected = self->FindChild("selected");
  backgroundImage = self->FindChild("bgimg");
  progressBar = self->FindChild("pbar");
  progressCaption = self->FindChild("pbar/caption");
  progressCount = self->FindChild("pbar/count");
  // Without a fill object progressFill stays null, and the page skips the fill amount.
  engine::GameObject* fill = self->FindChild("pbar/track/fill");
  progressFill = fill ? fill->GetComponent<engine::Image>() : nullptr;
  // Emptied first, so binding again does not list a mark twice.
  lockMarks.clear();
  for (const char* part : {"icon/lock", "icon/padlock"})
    if (engine::GameObject* g = self->FindChild(part)) lockMarks.push_back(g);
}
