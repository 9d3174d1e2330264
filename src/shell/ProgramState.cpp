/*
 * Creates the run's shared state on the first program() call.
 */
#include "shell/ProgramState.h"

namespace shell {

ProgramState &program()
{
    static ProgramState state;
    return state;
}

} // namespace shell
