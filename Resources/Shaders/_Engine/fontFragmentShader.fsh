#version 330 core
in vec2 TexCoord;
layout(location = 0) out vec4 FragColor;

uniform sampler2D text;
uniform vec3 textColor;

void main()
{
    float coverage = texture(text, TexCoord).r;
    if (coverage <= 0.0) {
        discard;
    }
    FragColor = vec4(textColor, coverage);
}
