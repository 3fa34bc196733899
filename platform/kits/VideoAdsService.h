// What the game needs of a video advertising service: placements shown by name, and a
// listener told when a placement is ready, fails, starts and finishes with a result.
// Every call and notification happens on the main thread.
#pragma once

#include <string>

namespace kits {

enum class ShowResult { Failed, Skipped, Finished };

class VideoAdsListener {
public:
    virtual ~VideoAdsListener() = default;
    virtual void onVideoAdsReady(const std::string& placementId) = 0;
    virtual void onVideoAdsError(const std::string& message) = 0;
    virtual void onVideoAdsStart(const std::string& placementId) = 0;
    virtual void onVideoAdsFinish(const std::string& placementId, ShowResult result) = 0;
};

class VideoAdsService {
public:
    virtual ~VideoAdsService() = default;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // One listener at a time; nullptr removes it. The listener must remove itself before it
    // goes.
    virtual void setListener(VideoAdsListener* listener) = 0;
    virtual bool isReady(const std::string& placementId) const = 0;
    virtual void show(const std::string& placementId) = 0;
};

} // namespace kits
