// The updater installs nothing here: it appends one line, "started <program>", to
// Refnolt.log in its working folder so that a run can be seen, and ends.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::ofstream log("Refnolt.log", std::ios::app);
    if (!log)
        return 1;
    log << "started " << (argc > 1 ? std::string(argv[1]) : std::string()) << '\n';
    return log ? 0 : 1;
}
