// The editor's entry point: the start routine with the process's arguments and the user's language.
#include "Panel/Application/StartRoutine.h"

int main(int argc, char** argv)
{
    Orb::LFrameworkProcess::Options options;
    for (int i = 1; i < argc; ++i)
        options.arguments.emplace_back(argv[i]);
    // The exit code's low byte: -1 shows as 255.
    return Orb::LFrameworkProcess(std::move(options)).Main();
}
