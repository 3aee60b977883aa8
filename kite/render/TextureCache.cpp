/*
 * Loads image files and images into GL textures kept under a key, normally the file's full path.
 * Synchronous loads decode an Image on the main thread and store the texture at once. Asynchronous
 * loads queue a request for one loading thread, which decodes into a result queue; a per-frame
 * step then drains that queue one answer at a time on the main thread. _requestMutex guards the
 * request queue and quit flag, and _resultMutex guards the results. The main thread takes
 * _texturesMutex only when it changes the map, because the loading thread also reads the map.
 */
#include "kite/render/TextureCache.h"

#include "kite/core/Configuration.h"
#include "kite/core/FileUtils.h"
#include "kite/core/Log.h"
#include "kite/core/Scheduler.h"
#include "kite/render/Image.h"
#include "kite/render/Texture2D.h"

#include <cstdio>
#include <new>

namespace kite {

namespace {

// A texture made from image, or null (nothing kept, and why said) when the upload fails. name is the
// file or key the texture is asked for under.
Texture2D* makeTexture(Image* image, const std::string& name)
{
    // If allocation fails this returns null and logs nothing. If initWithImage succeeds, the new
    // texture comes back with its initial reference, and that is the reference the map holds once
    // the texture is stored.
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture || texture->initWithImage(image))
        return texture;
    texture->release();
    if (!image)
        return nullptr;
    // The log tells two cases apart: an image larger than the configured maximum texture side, and
    // any other upload failure.
    const int most = Configuration::getInstance()->getMaxTextureSize();
    if (image->getWidth() > most || image->getHeight() > most) {
        log("TextureCache: \"%s\" is %d x %d pixels, more than the %d a side this GPU takes; no texture made",
            name.c_str(), image->getWidth(), image->getHeight(), most);
    } else {
        log("TextureCache: the GPU takes no texture of \"%s\" (%d x %d pixels)", name.c_str(), image->getWidth(),
            image->getHeight());
    }
    return nullptr;
}

} // namespace

TextureCache::ImageInfo::ImageInfo(std::unique_ptr<AsyncLoadRequest> request, Image* decoded)
    : asyncStruct(std::move(request))
    , image(decoded)
{
}

TextureCache::ImageInfo::~ImageInfo()
{
    if (image)
        image->release();
}

TextureCache::TextureCache(Scheduler* scheduler)
    : _scheduler(scheduler)
{
    if (_scheduler)
        _scheduler->retain();
}

TextureCache::~TextureCache()
{
    // The loading thread is joined first so that it no longer touches the queues or the map while
    // they are torn down. Before it exits, it empties the request queue.
    waitForQuit();
    // A cache destroyed with answers still pending must not leave its per-frame step behind.
    if (_asyncRefCount > 0 && _scheduler)
        _scheduler->unscheduleSelector(static_cast<ScheduleMemberCallback>(&TextureCache::addImageAsyncCallBack), this);
    removeAllTextures();
    if (_scheduler)
        _scheduler->release();
}

std::string TextureCache::getDescription() const
{
    char text[64];
    std::snprintf(text, sizeof text, "<TextureCache | Number of textures = %d>", static_cast<int>(_textures.size()));
    return text;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    FileUtils* files = FileUtils::getInstance();
    // An empty full path means the name did not resolve. The map is checked before findOrReport,
    // so a file already stored is returned without a report.
    const std::string fullPath = files->fullPathForFilename(path);
    if (fullPath.empty())
        return nullptr;
    const auto found = _textures.find(fullPath);
    if (found != _textures.end())
        return found->second;
    if (!files->findOrReport("image", path))
        return nullptr;

    auto* image = new (std::nothrow) Image();
    if (!image)
        return nullptr;
    // The Image is released whatever the outcome. A texture made from it is stored under the full
    // path, which is the same key later lookups use.
    Texture2D* texture = image->initFromFile(fullPath) ? makeTexture(image, fullPath) : nullptr;
    image->release();
    if (texture)
        storeTexture(fullPath, texture);
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key)
{
    const auto found = _textures.find(key);
    if (found != _textures.end())
        return found->second;
    Texture2D* texture = makeTexture(image, key);
    if (!texture)
        return nullptr;
    storeTexture(key, texture);
    // The caller may hold it through this frame even if it is removed from the cache meanwhile.
    texture->retain();
    texture->autorelease();
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, const AsyncCallback& callback)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    const auto found = _textures.find(fullPath);
    // These are answered at once: the stored texture, or null when there is no scheduler. In both
    // cases nothing is queued and the pending count does not change.
    if (found != _textures.end() || !_scheduler) {
        // Without a scheduler no answer could ever be delivered.
        if (callback)
            callback(found != _textures.end() ? found->second : nullptr);
        return;
    }

    // One loading thread serves every request. Once waitForQuit has joined it, the thread is no
    // longer joinable, so a new one is started here with the quit flag cleared under the same lock
    // it is read under.
    if (!_loadingThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_requestMutex);
            _needQuit = false;
        }
        _loadingThread = std::thread(&TextureCache::loadImage, this);
    }
    // _asyncRefCount is the number of requests not yet answered. The step is scheduled only when
    // the first one arrives, with a zero interval, so it runs every frame until the count falls
    // back to zero.
    if (_asyncRefCount == 0) {
        _scheduler->schedule(static_cast<ScheduleMemberCallback>(&TextureCache::addImageAsyncCallBack), this, 0.0f,
            Scheduler::REPEAT_FOREVER, 0.0f, false);
    }
    ++_asyncRefCount;

    // Names are resolved here, on the main thread, which owns FileUtils' caches: the loading thread
    // only reads full paths. A file that was not found is said here and stays queued, so that its
    // callback gets null in a later frame like any other failed load.
    auto request = std::make_unique<AsyncLoadRequest>();
    request->filename = fullPath;
    request->resolved = FileUtils::getInstance()->findOrReport("image", path);
    request->callback = callback;
    {
        std::lock_guard<std::mutex> lock(_requestMutex);
        _requestQueue.push_back(std::move(request));
        _sleepCondition.notify_one();
    }
}

void TextureCache::unbindImageAsync(const std::string& path)
{
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    // Only decoded answers in the result queue are searched, under the lock the loading thread
    // appends with. A request still waiting to be decoded keeps its callback.
    std::lock_guard<std::mutex> lock(_resultMutex);
    for (const auto& info : _resultQueue) {
        if (info->asyncStruct->filename == fullPath) {
            info->asyncStruct->callback = nullptr;
            return;
        }
    }
}

void TextureCache::unbindAllImageAsync()
{
    std::lock_guard<std::mutex> lock(_resultMutex);
    for (const auto& info : _resultQueue)
        info->asyncStruct->callback = nullptr;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto found = _textures.find(key);
    if (found == _textures.end())
        found = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    return found != _textures.end() ? found->second : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto found = _textures.find(key);
    if (found == _textures.end())
        found = _textures.find(FileUtils::getInstance()->fullPathForFilename(key));
    if (found == _textures.end())
        return;
    Texture2D* texture = found->second;
    {
        // The map is changed under the lock because the loading thread reads it in hasTexture. The
        // main thread's own reads skip the lock, since only the main thread writes. The texture is
        // released after the lock is dropped.
        std::lock_guard<std::mutex> lock(_texturesMutex);
        _textures.erase(found);
    }
    texture->release();
}

void TextureCache::removeAllTextures()
{
    std::unordered_map<std::string, Texture2D*> removed;
    {
        std::lock_guard<std::mutex> lock(_texturesMutex);
        // Swapping empties the map at once, so the lock is held only for the swap and the textures
        // are released outside it.
        removed.swap(_textures);
    }
    for (const auto& entry : removed)
        entry.second->release();
}

void TextureCache::waitForQuit()
{
    {
        std::lock_guard<std::mutex> lock(_requestMutex);
        // Setting the flag under the lock and then notifying wakes a sleeping loading thread. It
        // still answers every queued request before it returns.
        _needQuit = true;
        _sleepCondition.notify_one();
    }
    if (_loadingThread.joinable())
        _loadingThread.join();
}

std::string TextureCache::getCachedTextureInfo() const
{
    std::string info;
    char line[4096];
    unsigned long totalBytes = 0;
    for (const auto& entry : _textures) {
        const Texture2D* texture = entry.second;
        const unsigned int bpp = texture->getBitsPerPixelForFormat();
        // Bytes are width × bits per pixel × height / 8. For example, a 256 × 256 texture at 32
        // bpp gives 262144 bytes, reported as 256 KB.
        const unsigned long bytes = static_cast<unsigned long>(texture->getPixelsWide()) * bpp
            * static_cast<unsigned long>(texture->getPixelsHigh()) / 8;
        totalBytes += bytes;
        std::snprintf(line, sizeof line, "\"%s\" rc=%lu id=%lu %lu x %lu @ %ld bpp => %lu KB\n", entry.first.c_str(),
            static_cast<unsigned long>(texture->getReferenceCount()), static_cast<unsigned long>(texture->getName()),
            static_cast<unsigned long>(texture->getPixelsWide()), static_cast<unsigned long>(texture->getPixelsHigh()),
            static_cast<long>(bpp), bytes / 1024);
        info += line;
    }
    std::snprintf(line, sizeof line, "TextureCache dumpDebugInfo: %ld textures, for %lu KB (%.2f MB)\n",
        static_cast<long>(_textures.size()), totalBytes / 1024, totalBytes / (1024.0 * 1024.0));
    info += line;
    return info;
}

void TextureCache::loadImage()
{
    for (;;) {
        std::unique_ptr<AsyncLoadRequest> request;
        {
            std::unique_lock<std::mutex> lock(_requestMutex);
            // The thread wakes for a request or for quit. With quit set and requests left, it
            // keeps taking them; only an empty queue ends the loop.
            _sleepCondition.wait(lock, [this] { return !_requestQueue.empty() || _needQuit; });
            if (_requestQueue.empty())
                return;
            request = std::move(_requestQueue.front());
            _requestQueue.pop_front();
        }

        // A file already made into a texture, or decoded and waiting, is not decoded again.
        Image* image = nullptr;
        // Unresolved names are not decoded, and neither is a file already stored or already
        // waiting in the result queue. With two requests for one file, the second sees the first's
        // result and yields a null image. Results are delivered in order, so by the time the
        // second is handled the first has stored the texture, and the second's answer finds it.
        if (request->resolved && !hasTexture(request->filename) && !hasResultFor(request->filename)) {
            image = new (std::nothrow) Image();
            if (image && !image->setFilePathAndLoad(request->filename)) {
                image->release();
                image = nullptr;
            }
        }

        // Every request yields exactly one result, with or without an image, so each callback is
        // called and each increment of the pending count is matched.
        auto info = std::make_unique<ImageInfo>(std::move(request), image);
        std::lock_guard<std::mutex> lock(_resultMutex);
        _resultQueue.push_back(std::move(info));
    }
}

void TextureCache::addImageAsyncCallBack(float /*dt*/)
{
    std::unique_ptr<ImageInfo> info;
    {
        std::lock_guard<std::mutex> lock(_resultMutex);
        // Only one answer is handled per frame, which spreads texture uploads across frames.
        if (_resultQueue.empty())
            return;
        info = std::move(_resultQueue.front());
        _resultQueue.pop_front();
    }

    const std::string& filename = info->asyncStruct->filename;
    const auto found = _textures.find(filename);
    // A texture found in the map goes to the callback as the map holds it, without the extra
    // autoreleased reference that a newly made texture gets.
    Texture2D* texture = found != _textures.end() ? found->second : nullptr;
    // A texture stored meanwhile wins over a second upload of the same file.
    if (!texture && info->image) {
        texture = makeTexture(info->image, filename);
        if (texture) {
            storeTexture(filename, texture);
            // The callback may remove it from the cache; it stays valid through this frame.
            texture->retain();
            texture->autorelease();
        }
    }
    if (info->asyncStruct->callback)
        info->asyncStruct->callback(texture);

    // The decoded image is released before the count drops. When no answers are left pending, the
    // per-frame step is removed, and the next addImageAsync schedules it again.
    info.reset();
    --_asyncRefCount;
    if (_asyncRefCount == 0)
        _scheduler->unscheduleSelector(static_cast<ScheduleMemberCallback>(&TextureCache::addImageAsyncCallBack), this);
}

void TextureCache::storeTexture(const std::string& key, Texture2D* texture)
{
    std::lock_guard<std::mutex> lock(_texturesMutex);
    // Every caller stores only under a key it has just found absent, so no held texture is
    // overwritten here.
    _textures[key] = texture;
}

bool TextureCache::hasTexture(const std::string& key) const
{
    // This is locked because the loading thread calls it while the main thread may be changing the
    // map.
    std::lock_guard<std::mutex> lock(_texturesMutex);
    return _textures.find(key) != _textures.end();
}

bool TextureCache::hasResultFor(const std::string& path)
{
    std::lock_guard<std::mutex> lock(_resultMutex);
    for (const auto& info : _resultQueue) {
        if (info->asyncStruct->filename == path)
            return true;
    }
    return false;
}

} // namespace kite
