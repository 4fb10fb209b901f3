// The UI kit: class merging and the styled components every page shares.
export { mergeClassNames, type ClassValue } from "./mergeClassNames";
export { Button, type ButtonProps, type ButtonVariant, type ButtonSize } from "./Button";
export { Card, CardHeader, CardTitle, CardDescription, CardContent } from "./Card";
export { Input } from "./Input";
export { Tabs, TabsList, TabsTrigger } from "./Tabs";
export { Switch } from "./Switch";
export { ScrollArea, ScrollAreaScrollbar } from "./ScrollArea";
export { Skeleton } from "./Skeleton";
export { ResultTile, type ResultTileProps } from "./ResultTile";
export { TooltipProvider, Tooltip, TooltipTrigger, TooltipContent } from "./Tooltip";
export { Spinner } from "./Spinner";
