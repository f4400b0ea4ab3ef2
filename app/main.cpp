/*
 * Passes the command line to RunKorvel and exits with its status.
 */
#include "app/korvel_app.h"

int main(int argc, char** argv) {
    return korvel::RunKorvel(argc, argv);
}
