#version 330 core
in vec2 TexCoord;
flat in vec4 QuadColor;
out vec4 FragColor;

uniform sampler2D image;

void main()
{
    vec4 texel = texture(image, TexCoord) * QuadColor;
    if (texel.a <= 0.001) {
        discard;
    }
    FragColor = texel;
}
