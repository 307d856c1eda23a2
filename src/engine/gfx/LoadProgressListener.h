// Told how far a long load has come. The image cache calls it once for every
// picture it starts to load (the loading scene listens while it loads the
// shared sprite archive); scenes implement it.
#pragma once

class LoadProgressListener {
public:
    virtual ~LoadProgressListener() = default;
    // fLoaded: the fraction done, 1.0 and above meaning all of it.
    virtual void OnLoadProgress(float fLoaded) = 0;
};
