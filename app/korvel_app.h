// The korvel executable's work: options, set-up of the engine and its services, the start
// scene, the main loop (windowed, or headless with a fixed frame time and scripted input),
// and the dump at the end. main() only calls RunKorvel.
#pragma once

#include <string>
#include <vector>

namespace korvel {

// Returns the process exit status: 0 on a normal end, non-zero after one clear line on
// standard error for a start-up fault.
int RunKorvel(int argc, char** argv);

// Registers every component type the scene files may name (engine, packages, game).
void RegisterAllComponents();

}  // namespace korvel
