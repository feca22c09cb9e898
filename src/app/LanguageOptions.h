#pragma once
// The game's language from the command line and the device:
//
//   TakeLanguageOption(argc, argv, language)  takes `--lang CODE` (zh or en) out of the
//                                             arguments; a message for a bad or missing code
//   DeviceLocale(readEnvironment)             the device's language: the browser's
//                                             navigator.language in the web build, else LC_ALL,
//                                             LC_MESSAGES or LANG when readEnvironment is set
//                                             (a window; a headless run is no one's device)
//   FollowPageLanguage()                      web build, once the scene has its language: the
//                                             page's lang attribute (and the loading text of the
//                                             next visit) follow the game's language from now
//                                             on; nothing elsewhere

#include "infra/texts/GameTexts.h"

#include <optional>
#include <string>

namespace app
{

std::string TakeLanguageOption(int& argc, char** argv, std::optional<GameLanguage>& language);
std::string DeviceLocale(bool readEnvironment);
void FollowPageLanguage();

} // namespace app
