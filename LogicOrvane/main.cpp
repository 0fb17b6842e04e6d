/*
 * Hands over the command line and exits with the returned status.
 */
#include "LogicOrvane/LogicOrvaneApp.h"

int main(int argc, char** argv) {
    return orvane::logic::LogicOrvaneApp::run(argc, argv);
}
