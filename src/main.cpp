// Process entry: calvorin_desktop::main runs the application and nothing else.
#include "lib/run.h"

namespace calvorin_desktop {

void main() { terrix::lib::run(); }

}  // namespace calvorin_desktop

int main() { calvorin_desktop::main(); }
