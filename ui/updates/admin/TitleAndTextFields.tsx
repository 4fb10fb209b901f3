// The two labelled fields every administration form starts with: a one-line title and a text.
import { useId } from "react";
import { Input } from "../../kit";
import { TextArea } from "./TextArea";

interface TitleAndTextFieldsProps {
  title: string;
  text: string;
  textLabel: string;
  titlePlaceholder: string;
  textPlaceholder: string;
  rows: number;
  onTitle: (title: string) => void;
  onText: (text: string) => void;
}

export function TitleAndTextFields(props: TitleAndTextFieldsProps) {
  const id = useId();
  return (
    <>
      <div className="space-y-1.5">
        <label htmlFor={`${id}-title`} className="text-sm font-medium">
          Title
        </label>
        <Input
          id={`${id}-title`}
          placeholder={props.titlePlaceholder}
          value={props.title}
          onChange={(event) => props.onTitle(event.target.value)}
        />
      </div>
      <div className="space-y-1.5">
        <label htmlFor={`${id}-text`} className="text-sm font-medium">
          {props.textLabel}
        </label>
        <TextArea
          id={`${id}-text`}
          rows={props.rows}
          placeholder={props.textPlaceholder}
          value={props.text}
          onChange={(event) => props.onText(event.target.value)}
        />
      </div>
    </>
  );
}
