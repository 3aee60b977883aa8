#pragma once

#include "kite/core/Ref.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace kite {

class Image;
class Scheduler;
class Texture2D;

// Maps image file paths (by full path) to the textures made from them, so that each file is decoded
// and uploaded once. Loads synchronously, or asynchronously: a loading thread decodes the images and
// the main thread turns one decoded image a frame into a texture and calls the requester back.
//
// Every public operation runs on the main thread. The loading thread only reads files, decodes
// images and reads the texture map under _texturesMutex, which the main thread holds whenever it
// changes the map.
class TextureCache : public Ref {
public:
    using AsyncCallback = std::function<void(Texture2D*)>;

    // One asynchronous request: the file's full path and who to tell (possibly nobody).
    struct AsyncLoadRequest {
        // The full path, or the name asked for when it was not found.
        std::string filename;
        // Whether the file was found; a missing one is said when asked for, and not read.
        bool resolved = false;
        AsyncCallback callback;
    };

    // The answer to a request: the decoded image, owned, or null when the file needed no decoding
    // or could not be decoded.
    struct ImageInfo {
        ImageInfo(std::unique_ptr<AsyncLoadRequest> request, Image* image);
        ~ImageInfo();
        ImageInfo(const ImageInfo&) = delete;
        ImageInfo& operator=(const ImageInfo&) = delete;

        std::unique_ptr<AsyncLoadRequest> asyncStruct;
        Image* image;
    };

    // Asynchronous results are delivered through the per-frame step on scheduler (retained).
    explicit TextureCache(Scheduler* scheduler);
    ~TextureCache() override;

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    virtual std::string getDescription() const;

    // The texture of the file at path (resolved to its full path), loading it on first use. Null when
    // the path does not resolve, the file cannot be decoded or the texture cannot be made from it;
    // only textures that were made are stored.
    Texture2D* addImage(const std::string& path);
    // The texture stored under key (not resolved to a path), or a new one made from image and stored
    // under key. Null when there is none and it cannot be made.
    Texture2D* addImage(Image* image, const std::string& key);

    // Decodes the file on the loading thread and calls callback with its texture (null on failure) on
    // the main thread, on a later frame. A file already loaded is answered before this returns.
    virtual void addImageAsync(const std::string& path, const AsyncCallback& callback);
    // Forgets the callback of the first decoded, not yet delivered answer for path; its texture is
    // still made and stored. Requests not decoded yet keep their callbacks.
    virtual void unbindImageAsync(const std::string& path);
    virtual void unbindAllImageAsync();

    // By key, else by the key's full path; null when neither is stored.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();

    // Stops the loading thread once it has answered the requests it holds, and waits for it.
    void waitForQuit();

    // One line per texture with its key, references, GL name, size and memory, then the totals.
    std::string getCachedTextureInfo() const;

private:
    // The loading thread's loop.
    void loadImage();
    // Main thread, once a frame while requests are pending: turns one answer into a texture.
    void addImageAsyncCallBack(float dt);
    void storeTexture(const std::string& key, Texture2D* texture);
    bool hasTexture(const std::string& key) const;
    bool hasResultFor(const std::string& path);

    Scheduler* _scheduler;
    std::thread _loadingThread;
    std::deque<std::unique_ptr<AsyncLoadRequest>> _requestQueue;
    std::deque<std::unique_ptr<ImageInfo>> _resultQueue;
    // Guards the request queue and the quit flag; the loading thread sleeps on it.
    std::mutex _requestMutex;
    std::mutex _resultMutex;
    std::condition_variable _sleepCondition;
    bool _needQuit = false;
    int _asyncRefCount = 0;
    // Each stored texture holds one reference of the map.
    std::unordered_map<std::string, Texture2D*> _textures;
    mutable std::mutex _texturesMutex;
};

} // namespace kite
