// libftdi1 behind the FTDI seam.
#include "repeater/lamps/ftdi/LibFtdiBus.h"

#include <ftdi.h>
#include <libusb.h>

#include <array>

namespace vek {
namespace {

// This is the buffer for one description string, including its terminating zero.
constexpr int kDescriptionSize = 256;

int BusAndAddressOf(libusb_device* device) {
    // The bus number goes in the high byte and the device address in the low one; for example, bus
    // 1, address 5 gives 0x105, or 261. IsOpen uses this to tell devices apart.
    return libusb_get_bus_number(device) << 8 | libusb_get_device_address(device);
}

// libusb waits for ever on 0; no transfer here may take longer than the limit.
int BoundedMs(int ms) {
    // Non-positive or too-large values become the limit. For example, 0 or 250 gives 100, and 40
    // stays 40.
    return ms <= 0 || ms > kUsbTransferTimeoutMs ? kUsbTransferTimeoutMs : ms;
}

}  // namespace

// This context serves only listing and string reads. If it is null, CountDevices reports nothing
// and no device can be opened.
LibFtdiBus::LibFtdiBus() : lister_(ftdi_new()) {}

LibFtdiBus::~LibFtdiBus() {
    while (!open_.empty()) Close(open_.begin()->first);
    FreeList();
    if (lister_) ftdi_free(lister_);
}

void LibFtdiBus::FreeList() {
    // devices_ holds pointers into the list, so both are cleared together, along with the
    // description cache.
    if (list_) ftdi_list_free(&list_);
    list_ = nullptr;
    devices_.clear();
    descriptions_.clear();
}

std::optional<int> LibFtdiBus::CountDevices() {
    if (!lister_) return std::nullopt;
    // Every count starts over: earlier indices and cached descriptions are dropped. Open handles
    // keep their own contexts and survive.
    FreeList();
    // Vendor and product 0: every FTDI identity the library knows.
    const int found = ftdi_usb_find_all(lister_, &list_, 0, 0);
    if (found < 0) return std::nullopt;
    for (ftdi_device_list* d = list_; d; d = d->next) devices_.push_back(d->dev);
    // There is one cache slot per listed device, all unread.
    descriptions_.assign(devices_.size(), std::nullopt);
    return static_cast<int>(devices_.size());
}

std::optional<std::string> LibFtdiBus::DescriptionOf(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= devices_.size()) return std::nullopt;
    auto& cached = descriptions_[static_cast<std::size_t>(index)];
    // Only successful reads are cached, so a failed read is tried again on the next call.
    if (cached) return cached;
    std::array<char, kDescriptionSize> text{};
    // Opens the USB device only to read its strings: no interface is claimed and the kernel's
    // driver stays attached, so a serial adapter in use elsewhere is not disturbed.
    if (ftdi_usb_get_strings(lister_, devices_[static_cast<std::size_t>(index)], nullptr, 0,
                             text.data(), kDescriptionSize, nullptr, 0) < 0) {
        return std::nullopt;
    }
    // The buffer starts zeroed, and the copy stops at the first zero byte.
    cached = std::string(text.data());
    return cached;
}

bool LibFtdiBus::IsOpen(int busAndAddress) const {
    for (const auto& [handle, open] : open_) {
        if (open.busAndAddress == busAndAddress) return true;
    }
    return false;
}

std::optional<FtdiHandle> LibFtdiBus::OpenByDescription(const std::string& description) {
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        const int where = BusAndAddressOf(devices_[i]);
        // A device already open is skipped. So is one whose description cannot be read, since the
        // empty result never equals `description`.
        if (IsOpen(where) || DescriptionOf(static_cast<int>(i)) != description) continue;
        ftdi_context* context = ftdi_new();
        if (!context) return std::nullopt;
        // This setting has libftdi detach the kernel's serial driver while this context holds the
        // device.
        context->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
        // The open itself sends control transfers to the box.
        context->usb_read_timeout = kUsbTransferTimeoutMs;
        context->usb_write_timeout = kUsbTransferTimeoutMs;
        // A device that fails to open is freed and skipped, and the search goes on with the next
        // match.
        if (ftdi_usb_open_dev(context, devices_[i]) < 0) {
            ftdi_free(context);
            continue;
        }
        // Handles count up from 1 and are not reused during the bus's life.
        open_[++lastHandle_] = {context, where};
        return lastHandle_;
    }
    return std::nullopt;
}

ftdi_context* LibFtdiBus::ContextOf(FtdiHandle handle) const {
    const auto it = open_.find(handle);
    // An unknown or closed handle gives null, and every call below then reports failure.
    return it == open_.end() ? nullptr : it->second.context;
}

bool LibFtdiBus::SetBaudRate(FtdiHandle handle, int baud) {
    ftdi_context* c = ContextOf(handle);
    return c && ftdi_set_baudrate(c, baud) == 0;
}

bool LibFtdiBus::SetBitMode(FtdiHandle handle, std::uint8_t mask, std::uint8_t mode) {
    ftdi_context* c = ContextOf(handle);
    return c && ftdi_set_bitmode(c, mask, mode) == 0;
}

bool LibFtdiBus::SetDataCharacteristics(FtdiHandle handle, int dataBits, int stopBits,
                                        FtdiParity parity) {
    ftdi_context* c = ContextOf(handle);
    if (!c) return false;
    // Only 7 data bits and 2 stop bits are honoured as given; any other value means 8 bits or 1
    // stop bit.
    const ftdi_bits_type bits = dataBits == 7 ? BITS_7 : BITS_8;
    const ftdi_stopbits_type stop = stopBits == 2 ? STOP_BIT_2 : STOP_BIT_1;
    const ftdi_parity_type par = parity == FtdiParity::Odd    ? ODD
                                 : parity == FtdiParity::Even ? EVEN
                                                              : NONE;
    return ftdi_set_line_property(c, bits, stop, par) == 0;
}

// The XON and XOFF characters are ignored; flow control is simply switched off.
bool LibFtdiBus::SetFlowControlNone(FtdiHandle handle, char, char) {
    ftdi_context* c = ContextOf(handle);
    return c && ftdi_setflowctrl(c, SIO_DISABLE_FLOW_CTRL) == 0;
}

bool LibFtdiBus::SetTimeouts(FtdiHandle handle, int readMs, int writeMs) {
    ftdi_context* c = ContextOf(handle);
    if (!c) return false;
    // Only the context's fields change, and no USB transfer is made, so this cannot fail for an
    // open handle.
    c->usb_read_timeout = BoundedMs(readMs);
    c->usb_write_timeout = BoundedMs(writeMs);
    return true;
}

bool LibFtdiBus::SetChars(FtdiHandle handle, char eventChar, bool eventEnabled, char errorChar,
                          bool errorEnabled) {
    ftdi_context* c = ContextOf(handle);
    // The calls are evaluated left to right: if setting the event character fails, the error
    // character is not set.
    return c && ftdi_set_event_char(c, static_cast<unsigned char>(eventChar), eventEnabled) == 0 &&
           ftdi_set_error_char(c, static_cast<unsigned char>(errorChar), errorEnabled) == 0;
}

int LibFtdiBus::Write(FtdiHandle handle, std::string_view bytes) {
    ftdi_context* c = ContextOf(handle);
    if (!c) return -1;
    // The library's own count or negative error code is passed through unchanged.
    return ftdi_write_data(c, reinterpret_cast<const unsigned char*>(bytes.data()),
                           static_cast<int>(bytes.size()));
}

void LibFtdiBus::Close(FtdiHandle handle) {
    const auto it = open_.find(handle);
    if (it == open_.end()) return;
    // The device is closed before its context is freed, and the handle is removed so that later
    // calls with it fail.
    ftdi_usb_close(it->second.context);
    ftdi_free(it->second.context);
    open_.erase(it);
}

}  // namespace vek
