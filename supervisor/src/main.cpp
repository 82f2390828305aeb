/*
 * Hands control straight to run_supervisor and takes no command line arguments.
 */
#include "supervisor.hpp"

int main() { tovena::supervisor::run_supervisor(); }
