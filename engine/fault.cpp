// The one catch ladder: an exception in flight to its Fault.
#include "Fault.h"

#include <exception>
#include <new>

#include "Exceptions.h"

// Call only while an exception is being handled: with none in flight, the bare throw ends the
// program through std::terminate.
Fault CurrentFault(std::size_t line) {
    try {
        throw;
    } catch (const EInvalidOp& e) {
        return {line, FaultKind::InvalidOperation, e.Message()};
    } catch (const EZeroDivide& e) {
        return {line, FaultKind::DivisionByZero, e.Message()};
    } catch (const EOverflow& e) {
        return {line, FaultKind::Overflow, e.Message()};
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so its handler must stay above that one.
        return {line, FaultKind::OutOfMemory,
                "Out of memory"};  // short enough to need no allocation
    } catch (const std::exception& e) {
        return {line, FaultKind::Unexpected, e.what()};
    } catch (...) {
        return {line, FaultKind::Unexpected, "Unknown exception"};
    }
}

std::string FaultText(const Fault& fault) {
    std::string text = fault.message;
    // Unsigned, so a final UTF-8 byte above 127 also gets the period; ")" (41) sorts below "."
    // (46) and gets none.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}
