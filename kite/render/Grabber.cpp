/*
 * Redirects rendering into a texture through one framebuffer object made in the constructor. grab
 * attaches the texture's name (0 detaches) and then rebinds whatever framebuffer was bound before.
 * beforeRender saves the binding and clear colour, binds and clears; afterRender restores both, so
 * the two calls must come in pairs.
 */
#include "kite/render/Grabber.h"

#include "kite/render/Texture2D.h"

namespace kite {

Grabber::Grabber()
{
    glGenFramebuffers(1, &_framebuffer);
}

Grabber::~Grabber()
{
    if (_framebuffer != 0)
        glDeleteFramebuffers(1, &_framebuffer);
}

void Grabber::grab(Texture2D* texture)
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture ? texture->getName() : 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_previousFramebuffer));
}

void Grabber::beforeRender(Texture2D*)
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_previousFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    // The clear colour is read before it is overwritten, so afterRender can put back whatever the
    // caller had.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, _previousClearColor);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Grabber::afterRender(Texture2D*)
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_previousFramebuffer));
    glClearColor(_previousClearColor[0], _previousClearColor[1], _previousClearColor[2], _previousClearColor[3]);
}

}  // namespace kite
