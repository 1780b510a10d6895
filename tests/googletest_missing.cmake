# The one test of a build configured without GoogleTest: it fails, so that
# running the tests never passes by running nothing.
message(FATAL_ERROR "The tests were not built: GoogleTest was not found when the build was configured. "
                    "Install it (Debian: apt-get install libgtest-dev libgmock-dev) and configure again.")
