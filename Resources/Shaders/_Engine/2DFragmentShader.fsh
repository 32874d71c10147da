#version 330 core
in vec2 TexCoord;
layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

uniform sampler2D image;
uniform vec4 color;

void main()
{
    vec4 texel = texture(image, TexCoord) * color;
    if (texel.a <= 0.001) {
        discard;
    }
    FragColor = texel;
    // Drawn before the blur only when glowing, so all of it blooms.
    BrightColor = vec4(texel.rgb * texel.a, texel.a);
}
