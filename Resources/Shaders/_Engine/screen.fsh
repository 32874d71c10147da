#version 330 core
in vec2 TexCoord;
layout(location = 0) out vec4 FragColor;

uniform sampler2D screenTexture;
uniform int inverse;
uniform int greyscale;
uniform int blur;

void main()
{
    // The blur's 3 x 3 tent kernel runs only when it is on: with it off the
    // loops take a single centre tap.
    int radius = blur == 1 ? 1 : 0;
    vec2 texel = 2.0 / vec2(textureSize(screenTexture, 0));
    vec3 sum = vec3(0.0);
    float total = 0.0;
    for (int y = -radius; y <= radius; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            float w = float((2 - abs(x)) * (2 - abs(y)));
            sum += w * texture(screenTexture, TexCoord + vec2(x, y) * texel).rgb;
            total += w;
        }
    }
    vec3 color = sum / total;
    color = clamp(color, 0.0, 1.0);
    if (greyscale == 1) {
        color = vec3(dot(color, vec3(0.2126, 0.7152, 0.0722)));
    }
    if (inverse == 1) {
        color = vec3(1.0) - color;
    }
    FragColor = vec4(color, 1.0);
}
