// The executable of the simulated Live's bundle. The simulation itself is a Python program, whose
// process image would be the interpreter, outside the bundle; this launcher stays in the bundle
// (so the workspace sees Live running), runs the simulation as its child, passes SIGTERM and
// SIGINT on to it and exits with its status.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvane::sim {
namespace {

volatile sig_atomic_t child = 0;

void forward(int signal) {
    if (child > 0) {
        kill(child, signal);
    }
}

std::string resourcesFolder() {
    std::vector<char> buffer(4096);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0) {
        return {};
    }
    std::string path(buffer.data(), static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return path.substr(0, slash) + "/../Resources";
}

int run(int argc, char** argv) {
    const std::string runner = resourcesFolder() + "/runner.py";
    std::vector<std::string> arguments{"python3", runner};
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    std::vector<char*> pointers;
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);

    struct sigaction action {};
    action.sa_handler = forward;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        execv("/usr/bin/python3", pointers.data());
        execvp("python3", pointers.data());
        std::perror("python3");
        _exit(127);
    }
    child = pid;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return 1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + WTERMSIG(status);
}

} // namespace
} // namespace orvane::sim

int main(int argc, char** argv) {
    return orvane::sim::run(argc, argv);
}
