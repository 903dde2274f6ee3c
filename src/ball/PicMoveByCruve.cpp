/*
 * init() records where the icon stands and how far its target is; Update() then blends between the
 * two and finally destroys the object. m_targetPos must be set before init(), which reads it once.
 */
#include "ball/PicMoveByCruve.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"

void PicMoveByCruve::init(int type) {
  engine::GameObject* g = gameObject();
  m_DertaPos = m_targetPos - g->position();
  m_ZeroPos = g->position();
  _f_time = 0.0f;
  flying_ = true;
  if (auto* img = g->GetComponent<engine::Image>()) {
    if (type == 3)
      img->sprite = ticket;
    else if (type == 2)
      img->sprite = sprite;
    else if (type == 1)
      img->sprite = revive;
  }
}

void PicMoveByCruve::Update() {
  if (!flying_) return;
  engine::GameObject* g = gameObject();
  _f_time += engine::Time::deltaTime;
  // Speeds the clock up by 1.15: arrival at about 0.87 s, removal soon after 1 s.
  const float x = _f_time * 1.15f;
  // The input is capped at 1, so the curve is not asked beyond its end while the icon swells.
  const float a = m_picMoveCurve ? m_picMoveCurve(x > 1.0f ? 1.0f : x) : x;
  if (a >= 0.0f && a <= 1.0f) g->SetPosition(m_ZeroPos + m_DertaPos * a);
  if (x > 1.0f) g->SetLocalScale(g->localScale() * 1.1f);
  if (x > 1.15f) {
    flying_ = false;
    g->SetActive(false);
    engine::World::Current().Destroy(g);
  }
}
