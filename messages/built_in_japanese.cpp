// The page speaks Japanese alone, whatever the browser's language: its
// messages are the Japanese forms of po/ja.po, built in as the code is
// compiled (messages/japanese_table.h).
#include "messages/messages.h"

namespace messages {

void useUserLanguage() {}

}  // namespace messages
