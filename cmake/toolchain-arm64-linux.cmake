# Cross build for 64-bit ARM Linux with Debian's cross compilers (crossbuild-essential-arm64)
# against the arm64 multiarch libraries in /usr/lib/aarch64-linux-gnu. Test programs run
# under qemu-user; the host's arm64 dynamic loader finds the multiarch libraries itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
find_program(LASTSHOT_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LASTSHOT_QEMU_AARCH64})
# Search only the arm64 multiarch folders and the architecture-independent ones.
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)
