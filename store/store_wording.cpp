#include "store/store_wording.h"

#include <utility>

namespace harumo {

namespace {

StoreWording& current() {
    static StoreWording wording;
    return wording;
}

}  // namespace

void setStoreWording(StoreWording wording) {
    current() = std::move(wording);
}

const StoreWording& storeWording() {
    return current();
}

}  // namespace harumo
