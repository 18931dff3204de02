#include "services/my_button.h"

void MyButton::OnPointerDown() {}
void MyButton::Register(zb::Registry&) {}
