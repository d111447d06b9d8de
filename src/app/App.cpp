#include "app/App.h"

namespace KQ::Main {

int App::Run(int, char**) { return 0; }

}  // namespace KQ::Main
