#include <cstdio>

int main() {
    std::printf("zarvel\n");
    return 0;
}
