// korvel_thumbnail IN.png OUT.png WIDTH: writes IN scaled to WIDTH pixels wide (height in
// proportion), as an RGB PNG, for the README's screenshots.
#include <cstdio>
#include <cstdlib>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: korvel_thumbnail IN.png OUT.png WIDTH\n");
        return 2;
    }
    const int width = std::atoi(argv[3]);
    int w = 0, h = 0, channels = 0;
    unsigned char* in = stbi_load(argv[1], &w, &h, &channels, 3);
    if (!in || width <= 0 || width > w) {
        std::fprintf(stderr, "korvel_thumbnail: cannot read %s or bad width\n", argv[1]);
        stbi_image_free(in);
        return 1;
    }
    const int height = h * width / w;
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * height * 3);
    stbir_resize_uint8(in, w, h, 0, out.data(), width, height, 0, 3);
    stbi_image_free(in);
    return stbi_write_png(argv[2], width, height, 3, out.data(), width * 3) ? 0 : 1;
}
