/*
 * Passes a pointer press on the object to Pressed's listeners.
 */
#include "view/hud/TapCatcher.h"

#include "infra/tools/MyTools.h"

namespace View::Control
{

void TapCatcher::OnPointerDown()
{
    MyTools::Notify(Pressed);
}

} // namespace View::Control
