// Starting programs as the era's spawn calls did, on the system's processes.
#pragma once

namespace wirekit::surface {

// How spawn runs the program: waits for it (its exit status), leaves it running (its process
// id), or replaces this program with it (nothing, unless it cannot start).
enum class SpawnMode { wait, no_wait, overlay };

// Runs `path` with the arguments `argv` (ending with a null), looked up along PATH when
// `search` is set; -1 with errno when it cannot start (or a mode it does not know).
int spawn_program(int mode, const char* path, char* const argv[], bool search);

}  // namespace wirekit::surface
