/*
 * Hands the process arguments to the application and returns its exit code.
 */
#include "AbletonOrvane/AbletonOrvaneApp.h"

int main(int argc, char** argv) {
    return orvane::live::AbletonOrvaneApp::run(argc, argv);
}
