/*
 * Process entry point: hands the arguments to App::Run and returns its result as the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) {
    return KQ::Main::App::Run(argc, argv);
}
