/*
 * Passes the arguments on and returns the hub's exit status.
 */
#include "OrvaneHub/ui/OrvaneHubApp.h"

int main(int argc, char** argv) {
    return orvane::hub::OrvaneHubApp::run(argc, argv);
}
