// One cell of the resource box: an amount of one kind, taken with a tap on its "text" child.
// The cell takes no payment; the box is a developer tool.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "ui/ResourceOffers.h"

class ResourceCell : public engine::ComponentT<ResourceCell> {
 public:
  int amount = 0;
  ResourceKind kind = ResourceKind::Stamina;
  engine::ObjectRef shop;  // the box's object

  // The amount, its button text and icon; a tap on "text" then runs buy().
  void Set(ResourceKind kind, int amount, const std::string& buyText, const std::string& sprite);
  // Grants the amount and closes the box.
  void buy();
  void CloseBox();
};
