#pragma once

// In sanitizer builds: keeps the OpenGL driver libraries loaded until exit.
// SDL unloads them at shutdown, and LeakSanitizer then cannot name (or be
// told to ignore) what the driver kept for the life of the process.
void pinGraphicsLibraries();
