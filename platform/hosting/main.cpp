// AUHostingService: our simulated out-of-process Audio Unit host. The program starts it with
// its end of a socket pair as descriptor 3 ("--fd 3") and ends it when done.

#include "platform/hosting/HostingBehaviours.h"
#include "platform/hosting/HostingService.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int fd = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--fd") == 0)
            fd = std::atoi(argv[i + 1]);
    }
    if (fd < 0)
        return 2;
    // The panels are drawn off screen: the service never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    orvane::platform::hosting::HostingService service(fd,
                                                      orvane::platform::hosting::HostingBehaviours::fromEnvironment());
    return service.run();
}
