#include "run.hpp"

// tovena-kiosk takes no options: the arguments of a second start are only
// handed to the running instance.
int main() { tovena::kiosk::run(); }
