// ErrorCode, defined once per process (a value per thread): in the program,
// the test or the tool that links the engine. The Qt part is loaded into `tessaly` and uses the
// program's, which `tessaly` exports for it (see app/shared/QtModule.h).
#include "UExpressions.h"

thread_local constinit std::int32_t ErrorCode = 0;
