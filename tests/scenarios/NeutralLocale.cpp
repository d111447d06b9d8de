// The game takes the system's language when no --lang is given. The scenarios and the window
// tours read the English texts, so the programs they start run in a neutral locale whatever the
// machine's; a test of another language passes --lang.
#include <cstdlib>

namespace {

const bool kNeutralLocale = [] {
    ::unsetenv("LANGUAGE");
    ::unsetenv("LC_MESSAGES");
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    return true;
}();

}  // namespace
