#include "gameplay/collision_teeth.h"

int Collision_Teeth::completedTask = 0;

void Collision_Teeth::Start() {}
void Collision_Teeth::OnTriggerEnter2D(zb::Collider2D&) {}
void Collision_Teeth::ChangeLayer(zb::SpriteRenderer&, float) {}
void Collision_Teeth::SwitchPuzzle() {}
void Collision_Teeth::Delay() {}
void Collision_Teeth::RemoveCrackFromList() {}
