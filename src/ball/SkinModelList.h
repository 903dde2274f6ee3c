// The ball's skin models (index = skin id) and the bat of the vampire skin, on the object
// "SkinsList"; and the one way a model is put on: the skins page, the profile and the trial
// all wear skins through Wear.
#pragma once
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

class SkinModelList : public engine::ComponentT<SkinModelList> {
 public:
  // One entry a skin id; a model not made yet is empty until Model asks for it.
  std::vector<engine::ObjectRef> models;
  engine::ObjectRef bat;
  // Makes a skin's model (hidden) and its effects; set by whoever builds the list.
  std::function<engine::GameObject*(int)> Build;

  // The model of skin id, made on first use; null for an id without one.
  engine::GameObject* Model(int id);

  // The first frame puts the worn model on: the one the last scene showed, else the stored
  // "currentSkin". A skin trial left behind on an earlier level ends here.
  void Start() override;

  // The one on "SkinsList", shown or not; null outside the game scene.
  static SkinModelList* Find();
  // Shows model id in place of the one shown and makes its effects the ball's; with `keep`,
  // it becomes the profile's "currentSkin" and is stored. An id without a model changes
  // nothing; returns whether the model was put on.
  static bool Wear(int id, bool keep);
  // The model that is shown now, or -1.
  int Shown() const;

 private:
  void putOn(int id);
};
