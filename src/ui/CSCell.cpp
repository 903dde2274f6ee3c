/*
 * Looks up the cell's parts by child path and overwrites the references it held before.
 */
#include "ui/CSCell.h"

#include "platform/Widgets.h"

void CSCell::bind() {
  engine::GameObject* self = gameObject();
  icon = self->FindChild("icon");
  iname = self->FindChild("iname");
  desc = self->FindChild("desc");
  descbak = self->FindChild("descbak");
  choose = self->FindChild("choose");
  selected = self->FindChild("selected");
  bgimg = self->FindChild("bgimg");
  pbar = self->FindChild("pbar");
  pbarText = self->FindChild("pbar/caption");
  pbarCount = self->FindChild("pbar/count");
  engine::GameObject* fill = self->FindChild("pbar/track/fill");
  process = fill ? fill->GetComponent<engine::Image>() : nullptr;
  // The list is appended to below, so without clearing it a second bind, or a copied list, would
  // leave old decorations in it. Decorations the cell lacks are left out.
  notGetList.clear();
  for (const char* part : {"icon/lock", "icon/padlock"})
    if (engine::GameObject* g = self->FindChild(part)) notGetList.push_back(g);
}
