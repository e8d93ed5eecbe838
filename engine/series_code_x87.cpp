// The x87 code generator. One function per program evaluates it over the
// whole series: the loop over the values is in the generated code, the value
// stack is the x87 register stack (its depth is known at every step, so no
// register is ever named at run time), and the numbers are a read-only pool
// after the code.
//
// Every step does exactly the x87 operation the interpreter's C++ compiles
// to, on the same operands in the same order, so each result is the same to
// the last bit. The interpreter checks each result for a fault; this code
// does not, and instead reads the sticky fault flags once per pass: no flag
// means no step made an infinity or a NaN, so no fault happened anywhere.
//
// The code is written in ordinary memory and then copied into code pages
// that are made read and execute only (CodePages): no page is ever writable
// and executable at once.
#include <xbyak/xbyak.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "CodePages.h"
#include "ErrorCodes.h"
#include "FloatingPoint.h"
#include "SeriesCode.h"
#include "operations.h"

namespace {
constexpr int kX87Registers = 8;

constexpr std::size_t kValueStride = sizeof(long double);
using floating_point::kFaultFlags;

// An upper bound on the code and data the program needs, in bytes.
// Code without a series name has the one-value entry besides the loop.
std::size_t CodeSizeFor(const TProgram& program, std::int32_t seriesName) {
    constexpr std::size_t kLoopAndExits = 256;
    constexpr std::size_t kMostBytesPerStep = 256;  // a call with 7 registers spilled
    const std::size_t copies = seriesName < 0 ? 2 : 1;
    return copies * (kLoopAndExits + program.steps.size() * kMostBytesPerStep) +
           program.numbers.size() * kValueStride;
}

struct Unsupported {};  // the program holds something the generator does not cover

using namespace Xbyak::util;

// Where the code keeps its arguments (as the System V ABI passes them) and
// the number pool's address, loaded once per call.
struct Registers {
    Xbyak::Reg64 xs, values, codes, count, names, numbers;
    std::array<Xbyak::Reg64, 6> All() const { return {xs, values, codes, count, names, numbers}; }
};
// The registers the arguments come in.
const Registers kArgumentRegisters{rdi, rsi, rdx, rcx, r8, r9};
// Registers a callee keeps: code that calls a function moves its arguments
// there once on entry, where it would save and restore them around every
// call.
const Registers kKeptRegisters{rbx, rbp, r12, r13, r14, r15};

bool CallsAFunction(const TProgram& program) {
    return std::ranges::any_of(program.steps, [](const TProgram::Step& step) {
        return step.op == kSin || step.op == kCos || step.op == kTan;
    });
}

enum class Arithmetic { Add, Subtract, Multiply, Divide };

// How a number is read: in the narrowest format that holds it exactly, since
// x87 arithmetic reads a float or double operand straight from memory, and
// converting it to extended is exact.
enum class Width { Zero, One, Float, Double, Extended };

Width WidthOf(long double number) {
    if (number == 0 && !std::signbit(number)) return Width::Zero;
    if (number == 1) return Width::One;
    if (static_cast<long double>(static_cast<float>(number)) == number) return Width::Float;
    if (static_cast<long double>(static_cast<double>(number)) == number) return Width::Double;
    return Width::Extended;
}

class X87Generator : public Xbyak::CodeGenerator {
public:
    // Writes into `buffer`, ordinary memory; the code is position
    // independent (relative jumps, the pool addressed from rip), so it runs
    // wherever it is copied to.
    X87Generator(std::int32_t seriesName, std::vector<std::uint8_t>& buffer)
        : Xbyak::CodeGenerator(buffer.size(), buffer.data()), seriesName_(seriesName) {}

    void Generate(const TProgram& program) {
        program_ = &program;
        keeps_ = CallsAFunction(program);
        reg_ = keeps_ ? kKeptRegisters : kArgumentRegisters;
        GenerateSeries();
        if (seriesName_ < 0) GenerateOnce();
        EmitNumbers();
        ready();  // checks that every label was placed
        program_ = nullptr;
    }

    // Where the one-value entry starts, from the start of the code; only
    // for code made without a series name.
    std::size_t OnceOffset() const {
        return static_cast<std::size_t>(once_.getAddress() - getCode());
    }

private:
    // The loop over the series.
    void GenerateSeries() {
        Xbyak::Label loop, end, notFinite;
        Enter();
        lea(reg_.numbers, ptr[rip + numbers_]);
        test(reg_.count, reg_.count);
        jz(end, T_NEAR);
        L(loop);
        // The series value is loaded once per sample and kept below the
        // value stack, where each use copies it. An infinity or a NaN (the
        // largest exponent) stops the call: operations on it raise no fault
        // flag, so the interpreter must run the series.
        if (seriesName_ >= 0) {
            movzx(eax, word[reg_.xs + 8]);  // sign and exponent
            and_(eax, 0x7FFF);
            cmp(eax, 0x7FFF);
            je(notFinite, T_NEAR);
            LoadExtended(reg_.xs), Reserved();
        }
        for (const TProgram::Step& step : program_->steps) Step(step);
        if (depth_ != 1) throw Unsupported{};
        if (reserved_ != 0) fstp(st1);  // the result over the series value
        StoreExtendedAndPop(reg_.values);
        mov(dword[reg_.codes], 0);
        L(next_);
        add(reg_.xs, static_cast<std::uint32_t>(kValueStride));
        add(reg_.values, static_cast<std::uint32_t>(kValueStride));
        add(reg_.codes, static_cast<std::uint32_t>(sizeof(std::int32_t)));
        dec(reg_.count);
        jnz(loop, T_NEAR);
        L(end);
        xor_(eax, eax);
        Return();
        L(notFinite);  // at the start of a sample: no register in use
        mov(eax, 1);
        Return();
        EmitErrorExits(Exit::ToNextSample);
    }

    // One value, no loop: the same steps, with the result left in st0 as a
    // function returning a long double leaves it, and the code in *reg_.codes.
    // The caller then reads no value back from memory, where an 80-bit
    // value just stored stalls its load for longer than a short program.
    void GenerateOnce() {
        depth_ = 0;
        L(once_);
        Enter();
        lea(reg_.numbers, ptr[rip + numbers_]);
        for (const TProgram::Step& step : program_->steps) Step(step);
        if (depth_ != 1) throw Unsupported{};
        mov(dword[reg_.codes], 0);
        Return();
        EmitErrorExits(Exit::Return);
    }

    // Code that calls a function keeps its arguments where the callee keeps
    // them, and saves what was there first. Six pushes keep rsp 8 past a
    // multiple of 16, as it is on entry.
    void Enter() {
        if (!keeps_) return;
        for (const Xbyak::Reg64& kept : reg_.All()) push(kept);
        mov(reg_.xs, rdi), mov(reg_.values, rsi), mov(reg_.codes, rdx);
        mov(reg_.count, rcx), mov(reg_.names, r8);
    }
    void Return() {
        if (keeps_) {
            const auto kept = reg_.All();
            for (auto at = kept.rbegin(); at != kept.rend(); ++at) pop(*at);
        }
        ret();
    }
    struct ErrorExit {
        Xbyak::Label label;
        int registers;  // the registers in use where the guard failed
        std::int32_t code;
    };

    // ORDER STEP, ORDER OP: case for case in the order of the run loop's
    // switch (Machine::Execute), so that the two can be read side by side. Only the steps of
    // kGeneratedSteps reach here; the others are listed so that the order
    // shows, and refuse the program.
    void Step(const TProgram::Step& step) {
        using enum Arithmetic;
        const std::int32_t operand = step.operand;
        const std::int32_t packedName = operand >> 16;
        const std::int32_t packedNumber = operand & 0xFFFF;
        switch (step.op) {
            case kPushNumber: PushNumber(operand); break;
            case kPushName: PushName(operand); break;
            case kStopTooFewOperands: throw Unsupported{};
            case kAddNumber: WithNumber(Add, operand); break;
            case kSubNumber: WithNumber(Subtract, operand); break;
            case kMulNumber: WithNumber(Multiply, operand); break;
            case kDivNumber: WithNumber(Divide, operand); break;  // never by 0
            case kAddName: WithName(Add, operand); break;
            case kSubName: WithName(Subtract, operand); break;
            case kMulName: WithName(Multiply, operand); break;
            case kDivName: WithName(Divide, operand); break;
            case kPowerSmall: PowerSmall(static_cast<std::uint32_t>(operand)); break;
            case kNameAddNumber: PushName(packedName), WithNumber(Add, packedNumber); break;
            case kNameSubNumber: PushName(packedName), WithNumber(Subtract, packedNumber); break;
            case kNameMulNumber: PushName(packedName), WithNumber(Multiply, packedNumber); break;
            case kNameDivNumber: PushName(packedName), WithNumber(Divide, packedNumber); break;
            case kNamePowerSmall:
                PushName(packedName), PowerSmall(static_cast<std::uint32_t>(packedNumber));
                break;

            case kPower: throw Unsupported{};
            case kTimes: Popping(Multiply); break;
            case kDivide: GuardAgainstZero(st0, kErrDivisionByZero), Popping(Divide); break;
            case kPlus: Popping(Add); break;
            case kMinus: Popping(Subtract); break;
            case kRemainder: throw Unsupported{};
            case kNeg: fchs(); break;
            case kCos: Call(&operations::Cosine); break;
            case kSin: Call(&operations::Sine); break;
            case kTan: Call(&operations::TangentAsFlag); break;
            case kLog:
            case kLn:
            case kArcsin:
            case kArccos:
            case kArctan:
            case kExp: throw Unsupported{};
            case kSqrt: SquareRoot(); break;
            case kSqr: fmul(st0, st0); break;
            case kLogn:
            case kInt:
            case kFrac: throw Unsupported{};
            case kAbs: fabs(); break;
            case kCeil:
            case kFloor:
            case kLdexp:
            case kLnxp1: throw Unsupported{};
            case kMax: Larger(); break;
            case kMin: Smaller(); break;
            case kRoundTo:
            case kSign:
            default: throw Unsupported{};  // the interpreter runs it
        }
    }

    void Pushed() {
        if (++depth_ + reserved_ > kX87Registers) throw Unsupported{};
    }
    void Popped() { --depth_; }
    void Reserved() { ++reserved_; }
    // The register holding the series value, counted from the top.
    Xbyak::Fpu SeriesRegister() const { return Xbyak::Fpu(depth_); }

    // The assembler has no 80-bit forms of fld and fstp, so they are
    // encoded here: DB /5 and DB /7, with a 32-bit displacement from a base
    // register; rsp and r12 as a base take an index byte (none, that base).
    void ExtendedMemory(int extension, const Xbyak::Reg64& base, std::int32_t displacement) {
        const int index = base.getIdx();
        if (index >= 8) db(0x41);  // REX.B
        db(0xDB);
        db(0x80 | extension << 3 | (index & 7));  // mod 10: a 32-bit displacement
        if ((index & 7) == 4) db(0x24);           // SIB: no index, base rsp or r12
        dd(static_cast<std::uint32_t>(displacement));
    }
    void LoadExtended(const Xbyak::Reg64& base, std::int32_t displacement = 0) {
        ExtendedMemory(5, base, displacement);
    }
    void StoreExtendedAndPop(const Xbyak::Reg64& base, std::int32_t displacement = 0) {
        ExtendedMemory(7, base, displacement);
    }

    // The top replaced by function(top), the very function the interpreter
    // calls, so the bits agree. The ABI hands a callee an empty register
    // stack: the values under the top are stored in the frame, top first,
    // then put back with the result on top. The series value is not stored
    // but read again from the series, and the code's own registers are ones
    // the callee keeps (Enter). The frame keeps rsp a multiple of 16 at the
    // call; the argument goes at [rsp].
    void Call(long double (*function)(long double)) {
        constexpr int kArgument = 0, kSpills = 16;
        const int spilled = depth_ - 1;
        const int frame = kSpills + 16 * spilled + 8;  // rsp is 8 past a multiple of 16 on entry
        sub(rsp, frame);
        StoreExtendedAndPop(rsp, kArgument);
        for (int i = 0; i < spilled; ++i) StoreExtendedAndPop(rsp, kSpills + 16 * i);
        if (reserved_ != 0) fstp(st0);
        mov(rax, reinterpret_cast<std::uint64_t>(function));
        call(rax);
        // The others are loaded over the result, deepest first, then the
        // result is exchanged up through them: after the exchange with
        // st(i), st1 to st(i) hold the i values nearest the top in their
        // order. This spares storing the result and loading it again.
        if (reserved_ != 0) LoadExtended(reg_.xs);
        for (int i = spilled; i-- > 0;) LoadExtended(rsp, kSpills + 16 * i);
        for (int i = 1; i <= spilled + reserved_; ++i) fxch(Xbyak::Fpu(i));
        add(rsp, frame);
    }

    long double Number(std::int32_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= program_->numbers.size())
            throw Unsupported{};
        return program_->numbers[static_cast<std::size_t>(index)];
    }
    Xbyak::Address NumberAddress(std::int32_t index, Width width) const {
        const auto offset =
            static_cast<std::int32_t>(static_cast<std::size_t>(index) * kValueStride);
        return width == Width::Float ? dword[reg_.numbers + offset] : qword[reg_.numbers + offset];
    }

    void PushNumber(std::int32_t index) {
        switch (const Width width = WidthOf(Number(index))) {
            case Width::Zero: fldz(); break;
            case Width::One: fld1(); break;
            case Width::Float:
            case Width::Double: fld(NumberAddress(index, width)); break;
            case Width::Extended:
                LoadExtended(reg_.numbers, index * static_cast<std::int32_t>(kValueStride));
                break;
        }
        Pushed();
    }
    void PushName(std::int32_t index) {
        if (index == seriesName_) {
            fld(SeriesRegister());
        } else {
            mov(rax, ptr[reg_.names + index * static_cast<int>(sizeof(void*))]);
            LoadExtended(rax);
        }
        Pushed();
    }

    // top ∘ next, popping the top: next (st1) becomes next ∘ top.
    void Popping(Arithmetic operation) {
        switch (operation) {
            case Arithmetic::Add: faddp(st1, st0); break;
            case Arithmetic::Subtract: fsubp(st1, st0); break;  // st1 - st0
            case Arithmetic::Multiply: fmulp(st1, st0); break;
            case Arithmetic::Divide: fdivp(st1, st0); break;  // st1 / st0
        }
        Popped();
    }
    // top ∘ number. Sums and products are the same either way round, and a
    // number held as float or double is read from memory as it stands.
    void WithNumber(Arithmetic operation, std::int32_t index) {
        const Width width = WidthOf(Number(index));
        if (width != Width::Float && width != Width::Double) {
            PushNumber(index);
            Popping(operation);
            return;
        }
        const Xbyak::Address number = NumberAddress(index, width);
        switch (operation) {
            case Arithmetic::Add: fadd(number); break;
            case Arithmetic::Subtract: fsub(number); break;  // st0 - number
            case Arithmetic::Multiply: fmul(number); break;
            case Arithmetic::Divide: fdiv(number); break;  // st0 / number
        }
    }
    // top ∘ name; the series value is taken from its register.
    void WithName(Arithmetic operation, std::int32_t index) {
        if (index != seriesName_) {
            PushName(index);
            if (operation == Arithmetic::Divide) GuardAgainstZero(st0, kErrDivisionByZero);
            Popping(operation);
            return;
        }
        const Xbyak::Fpu x = SeriesRegister();
        switch (operation) {
            case Arithmetic::Add: fadd(st0, x); break;
            case Arithmetic::Subtract: fsub(st0, x); break;  // st0 - x
            case Arithmetic::Multiply: fmul(st0, x); break;
            case Arithmetic::Divide:
                GuardAgainstZero(x, kErrDivisionByZero);
                fdiv(st0, x);  // st0 / x
                break;
        }
    }

    // Fails the sample with `code` when `value` is 0 (either sign).
    void GuardAgainstZero(const Xbyak::Fpu& value, std::int32_t code) {
        fldz();
        Pushed();
        fucomip(st0, Xbyak::Fpu(value.getIdx() + 1));  // 0 against the value; pops the 0
        Popped();
        je(ErrorExitLabel(code), T_NEAR);
    }

    void SquareRoot() {
        fldz();
        Pushed();
        fucomip(st0, st1);  // 0 above the top: a negative top
        Popped();
        ja(ErrorExitLabel(kErrOutOfDomain), T_NEAR);
        fsqrt();
    }

    // next > top ? next : top
    void Larger() {
        fucomi(st0, st1);  // below: top < next
        fcmovb(st0, st1);
        fstp(st1);
        Popped();
    }
    // next < top ? next : top
    void Smaller() {
        fucomi(st0, st1);  // above: top > next
        fcmovnbe(st0, st1);
        fstp(st1);
        Popped();
    }

    // top^n for a whole 1 <= n, as the interpreter computes it: 0 for a top
    // of 0, else powering by squaring, the result multiplied by the factor
    // at each set bit of n from the lowest, the factor squared between.
    void PowerSmall(std::uint32_t n) {
        Xbyak::Label nonZero, done;
        fldz();
        Pushed();
        fucomip(st0, st1);
        Popped();
        jne(nonZero, T_NEAR);
        fstp(st0);
        fldz();
        jmp(done, T_NEAR);
        L(nonZero);
        // st0 holds the factor; once a bit is set, st1 holds the result. The
        // interpreter's first product is 1 × factor, which is the factor.
        bool haveResult = false;
        for (;;) {
            if ((n & 1U) != 0) {
                if (haveResult) {
                    fmul(st1, st0);
                } else {
                    fld(st0);
                    Pushed();
                    haveResult = true;
                }
            }
            n >>= 1;
            if (n == 0) break;
            fmul(st0, st0);
        }
        fstp(st0);  // drop the factor
        Popped();
        L(done);
    }

    const Xbyak::Label& ErrorExitLabel(std::int32_t code) {
        exits_.push_back(std::make_unique<ErrorExit>());
        exits_.back()->registers = depth_ + reserved_;
        exits_.back()->code = code;
        return exits_.back()->label;
    }

    // Each failed guard empties the registers it had in use and records the
    // code and a value of 0: in the loop, then goes on with the next sample;
    // in the one-value entry, returns the 0.
    enum class Exit { ToNextSample, Return };
    void EmitErrorExits(Exit exit) {
        for (const auto& failed : exits_) {
            L(failed->label);
            for (int i = 0; i < failed->registers; ++i) fstp(st0);
            fldz();
            mov(dword[reg_.codes], failed->code);
            if (exit == Exit::Return) {
                Return();
            } else {
                StoreExtendedAndPop(reg_.values);
                jmp(next_, T_NEAR);
            }
        }
        exits_.clear();
    }

    // Each number in a 16-byte slot, in the format WidthOf chose for it.
    void EmitNumbers() {
        align(16);
        L(numbers_);
        for (const long double& number : program_->numbers) {
            unsigned char bytes[kValueStride] = {};
            const Width width = WidthOf(number);
            if (width == Width::Float) {
                const auto narrow = static_cast<float>(number);
                std::memcpy(bytes, &narrow, sizeof narrow);
            } else if (width == Width::Double) {
                const auto narrow = static_cast<double>(number);
                std::memcpy(bytes, &narrow, sizeof narrow);
            } else {
                std::memcpy(bytes, &number, 10);  // the 80-bit value
            }
            for (const unsigned char b : bytes) db(b);
        }
    }

    const TProgram* program_ = nullptr;  // during Generate only
    bool keeps_ = false;                 // the code calls a function: see Enter
    Registers reg_ = kArgumentRegisters;
    const std::int32_t seriesName_;
    int depth_ = 0;     // the program's values in registers
    int reserved_ = 0;  // registers below them: the series value, when used
    Xbyak::Label next_;
    Xbyak::Label once_;
    Xbyak::Label numbers_;
    std::vector<std::unique_ptr<ErrorExit>> exits_;
};

bool Covered(const TProgram& program) {
    constexpr std::size_t kLongestProgram = 4096;  // beyond, the code would outgrow its use
    return !program.steps.empty() && program.steps.size() < kLongestProgram &&
           program.numbers.size() < kLongestProgram && GeneratorCoversSteps(program);
}
}  // namespace

// The pages the code was placed in, given back when the code goes.
struct SeriesCode::Buffer {
    explicit Buffer(CodePages::Run placed) : run(placed) {}
    ~Buffer() { CodePages::Shared().Release(run); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    CodePages::Run run;
};

std::shared_ptr<const SeriesCode> SeriesCode::Generate(const TProgram& program,
                                                       std::int32_t seriesName) {
    if (!SeriesCodeEnabled() || !Covered(program)) return nullptr;
    try {
        // Written in ordinary memory first, so that a program the generator
        // does not cover never touches the code pages.
        thread_local std::vector<std::uint8_t> scratch;
        scratch.assign(CodeSizeFor(program, seriesName), 0);
        X87Generator generator(seriesName, scratch);
        generator.Generate(program);
        const std::optional<CodePages::Run> placed =
            CodePages::Shared().Place(generator.getCode(), generator.getSize());
        if (!placed) return nullptr;
        auto buffer = std::make_unique<Buffer>(*placed);
        const auto kernel = reinterpret_cast<Kernel>(buffer->run.address);
        const auto once =
            seriesName < 0
                ? reinterpret_cast<OnceKernel>(buffer->run.address + generator.OnceOffset())
                : nullptr;
        return std::shared_ptr<const SeriesCode>(new SeriesCode(std::move(buffer), kernel, once));
    } catch (const Unsupported&) {
        return nullptr;
    } catch (const Xbyak::Error&) {
        return nullptr;  // a program too long for its buffer
    }
}

SeriesCode::SeriesCode(std::unique_ptr<Buffer> buffer, Kernel kernel, OnceKernel once)
    : buffer_(std::move(buffer)), kernel_(kernel), once_(once) {}

SeriesCode::~SeriesCode() = default;

bool SeriesCode::Run(const long double* xs, std::size_t count, const long double* const* names,
                     long double* values, std::int32_t* codes) const {
    floating_point::Ensure();
    floating_point::ClearStatus();
    const int notFinite = kernel_(xs, values, codes, count, names);
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status));
    if (notFinite == 0 && (status & kFaultFlags) == 0) return true;
    floating_point::ClearStatus();
    return false;
}

long double SeriesCode::RunOnce(const long double* const* names, std::int32_t& code) const {
    const long double value = once_(nullptr, nullptr, &code, 1, names);
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=a"(status));
    if ((status & kFaultFlags) == 0) return value;
    floating_point::ClearStatus();
    code = kRunOnceFaulted;
    return 0;
}

bool SeriesCodeEnabled() {
    static const bool enabled = [] {
        const char* setting = std::getenv("TESSALY_JIT");
        return setting == nullptr || std::strcmp(setting, "0") != 0;
    }();
    return enabled;
}
