import { createRef, type ReactElement, type Ref } from "react";
import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";
import {
  Button,
  type ButtonSize,
  type ButtonVariant,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  Input,
  ResultTile,
  ScrollArea,
  ScrollAreaScrollbar,
  Skeleton,
  Switch,
  Tabs,
  TabsList,
  TabsTrigger,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
} from "./index";

type Case = {
  name: string;
  // The caller's class fights one base class of the same group; the caller's must win.
  loses: string;
  wins: string;
  draw: (className: string, ref: Ref<HTMLElement>) => ReactElement;
  tag: string;
};

const tabs = (child: ReactElement) => (
  <Tabs value="a" onValueChange={() => {}}>
    {child}
  </Tabs>
);

const CASES: Case[] = [
  {
    name: "Button",
    loses: "h-10",
    wins: "h-8",
    tag: "BUTTON",
    draw: (c, ref) => <Button className={c} ref={ref as Ref<HTMLButtonElement>} />,
  },
  {
    name: "Card",
    loses: "bg-card",
    wins: "bg-red-50",
    tag: "DIV",
    draw: (c, ref) => <Card className={c} ref={ref as Ref<HTMLDivElement>} />,
  },
  {
    name: "CardHeader",
    loses: "flex-col",
    wins: "flex-row",
    tag: "DIV",
    draw: (c, ref) => <CardHeader className={c} ref={ref as Ref<HTMLDivElement>} />,
  },
  {
    name: "CardTitle",
    loses: "text-2xl",
    wins: "text-base",
    tag: "H3",
    draw: (c, ref) => <CardTitle className={c} ref={ref as Ref<HTMLHeadingElement>} />,
  },
  {
    name: "CardDescription",
    loses: "text-sm",
    wins: "text-xs",
    tag: "P",
    draw: (c, ref) => <CardDescription className={c} ref={ref as Ref<HTMLParagraphElement>} />,
  },
  {
    name: "CardContent",
    loses: "p-6",
    wins: "p-5",
    tag: "DIV",
    draw: (c, ref) => <CardContent className={c} ref={ref as Ref<HTMLDivElement>} />,
  },
  {
    name: "Input",
    loses: "h-10",
    wins: "h-12",
    tag: "INPUT",
    draw: (c, ref) => <Input className={c} ref={ref as Ref<HTMLInputElement>} />,
  },
  {
    name: "Skeleton",
    loses: "bg-muted",
    wins: "bg-red-50",
    tag: "DIV",
    draw: (c, ref) => <Skeleton className={c} ref={ref as Ref<HTMLDivElement>} />,
  },
  {
    name: "TabsList",
    loses: "h-10",
    wins: "h-12",
    tag: "DIV",
    draw: (c, ref) => tabs(<TabsList className={c} ref={ref as Ref<HTMLDivElement>} />),
  },
  {
    name: "TabsTrigger",
    loses: "px-3",
    wins: "px-1",
    tag: "BUTTON",
    draw: (c, ref) =>
      tabs(
        <TabsList>
          <TabsTrigger value="a" className={c} ref={ref as Ref<HTMLButtonElement>} />
        </TabsList>,
      ),
  },
  {
    name: "Switch",
    loses: "w-[44px]",
    wins: "w-12",
    tag: "BUTTON",
    draw: (c, ref) => <Switch className={c} ref={ref as Ref<HTMLButtonElement>} />,
  },
  {
    name: "ScrollArea",
    loses: "overflow-hidden",
    wins: "overflow-visible",
    tag: "DIV",
    draw: (c, ref) => <ScrollArea className={c} ref={ref as Ref<HTMLDivElement>} />,
  },
  {
    name: "ScrollAreaScrollbar",
    loses: "w-2.5",
    wins: "w-4",
    tag: "DIV",
    draw: (c, ref) => (
      <ScrollArea type="always">
        <ScrollAreaScrollbar className={c} ref={ref as Ref<HTMLDivElement>} />
      </ScrollArea>
    ),
  },
  {
    name: "TooltipContent",
    loses: "px-3",
    wins: "px-1",
    tag: "DIV",
    draw: (c, ref) => (
      <TooltipProvider>
        <Tooltip open>
          <TooltipTrigger>t</TooltipTrigger>
          <TooltipContent className={c} ref={ref as Ref<HTMLDivElement>}>
            tip
          </TooltipContent>
        </Tooltip>
      </TooltipProvider>
    ),
  },
];

describe("kit components", () => {
  it.each(CASES)("$name merges the caller's className last and passes the ref", ({ loses, wins, draw, tag }) => {
    const ref = createRef<HTMLElement>();
    render(draw(`${wins} caller-marker`, ref));
    expect(ref.current).not.toBeNull();
    expect(ref.current!.tagName).toBe(tag);
    const classes = ref.current!.className.split(" ");
    expect(classes.at(-1)).toBe("caller-marker");
    expect(classes).toContain(wins);
    expect(classes).not.toContain(loses);
  });

  it.each([
    { variant: "nope", size: undefined, absent: ["bg-primary"], present: ["h-10", "px-4"] },
    { variant: undefined, size: "huge", absent: ["h-10", "px-4"], present: ["bg-primary"] },
  ])(
    "Button with variant $variant and size $size adds no classes for the unknown one",
    ({ variant, size, absent, present }) => {
      // Values outside the declared unions, as an untyped caller might pass them.
      render(
        <Button variant={variant as ButtonVariant} size={size as ButtonSize} className="extra">
          x
        </Button>,
      );
      const classes = screen.getByRole("button").className.split(" ");
      expect(classes).toContain("cursor-pointer");
      expect(classes.at(-1)).toBe("extra");
      for (const c of absent) expect(classes).not.toContain(c);
      for (const c of present) expect(classes).toContain(c);
    },
  );

  it("disabled Button and TabsTrigger ignore clicks", async () => {
    const onClick = vi.fn();
    const onValueChange = vi.fn();
    render(
      <>
        <Button disabled onClick={onClick}>
          b
        </Button>
        <Tabs value="a" onValueChange={onValueChange}>
          <TabsList>
            <TabsTrigger value="a">A</TabsTrigger>
            <TabsTrigger value="b" disabled>
              B
            </TabsTrigger>
          </TabsList>
        </Tabs>
      </>,
    );
    await userEvent.click(screen.getByRole("button", { name: "b" }), { pointerEventsCheck: 0 });
    await userEvent.click(screen.getByRole("tab", { name: "B" }), { pointerEventsCheck: 0 });
    expect(onClick).not.toHaveBeenCalled();
    expect(onValueChange).not.toHaveBeenCalled();
  });

  it("Switch reports the new state and keeps its look until the caller passes it", async () => {
    const onCheckedChange = vi.fn();
    const { rerender } = render(<Switch checked={false} onCheckedChange={onCheckedChange} />);
    const track = screen.getByRole("switch");
    await userEvent.click(track);
    expect(onCheckedChange).toHaveBeenCalledWith(true);
    expect(track).toHaveAttribute("data-state", "unchecked");
    expect(track).toHaveAttribute("aria-checked", "false");
    rerender(<Switch checked onCheckedChange={onCheckedChange} />);
    expect(track).toHaveAttribute("data-state", "checked");
  });

  it.each([
    { from: "c", key: "{ArrowRight}", focused: "a" },
    { from: "b", key: "{Home}", focused: "a" },
    { from: "b", key: "{PageUp}", focused: "a" },
    { from: "a", key: "{End}", focused: "c" },
    { from: "a", key: "{PageDown}", focused: "c" },
    { from: "a", key: "{ArrowLeft}", focused: "c" },
  ])("Tabs: $key from $from focuses and activates $focused", async ({ from, key, focused }) => {
    const onValueChange = vi.fn();
    render(
      <Tabs value={from} onValueChange={onValueChange}>
        <TabsList>
          {["a", "b", "c"].map((v) => (
            <TabsTrigger key={v} value={v}>
              {v}
            </TabsTrigger>
          ))}
        </TabsList>
      </Tabs>,
    );
    screen.getByRole("tab", { name: from }).focus();
    onValueChange.mockClear();
    await userEvent.keyboard(key);
    expect(screen.getByRole("tab", { name: focused })).toHaveFocus();
    expect(onValueChange).toHaveBeenLastCalledWith(focused);
  });

  it("ResultTile shows a zero value", () => {
    render(<ResultTile label="Missed" value={0} />);
    expect(screen.getByText("0")).toHaveClass("text-2xl", "font-bold");
    expect(screen.getByText("Missed")).toBeInTheDocument();
  });

  it("ScrollArea renders a root, a viewport and one vertical bar", () => {
    const { container } = render(
      <ScrollArea className="h-20" type="always">
        <p>content</p>
      </ScrollArea>,
    );
    const root = container.firstElementChild!;
    expect(root).toHaveClass("relative", "overflow-hidden", "h-20");
    const viewport = root.querySelector("[data-radix-scroll-area-viewport]")!;
    expect(viewport).toHaveClass("h-full", "w-full", "rounded-[inherit]");
    expect(viewport).toHaveTextContent("content");
    const bars = root.querySelectorAll("[data-orientation]");
    expect(bars).toHaveLength(1);
    expect(bars[0]).toHaveAttribute("data-orientation", "vertical");
    fireEvent.pointerLeave(root);
  });
});
